#pragma once

// Call first thing in main, before any date conversion. With TZ unset the C library looks at
// /etc/localtime again on every local-time conversion, which dominates formatting dates in bulk;
// naming the same file once keeps the local time zone and lets the library keep what it read.
void fijarZonaHoraria();
