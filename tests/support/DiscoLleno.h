#pragma once
#include <csignal>
#include <sys/resource.h>

// While alive, no file this process writes may grow past `bytes`: a write beyond fails (EFBIG) as it
// would on a full disk. Works for root too, unlike a read-only folder.
class DiscoLleno {
public:
    explicit DiscoLleno(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &antes_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{bytes, antes_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~DiscoLleno()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

private:
    rlimit antes_{};
    void (*senal_)(int) = nullptr;
};
