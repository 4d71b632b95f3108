#pragma once

// The application's style: the platform's own look, with what every window shares on top of it. A masked
// box (password, PIN) shows each character as "*". Installed once, where the program starts.
void instalarEstilo();
