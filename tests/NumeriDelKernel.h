// The system-call numbers of amd64 and i386 as the kernel's own headers give
// them, one unit each, since each header defines the same names.
#pragma once

#include <cstdint>
#include <vector>

struct NumeriDelKernel {
    std::uint32_t read, write, lseek, poll, exitGroup, exit, restartSyscall;  // lseek: _llseek on i386
    // The C library's end on a failed check: a message, then SIGABRT to itself.
    std::uint32_t writev, rtSigprocmask, getpid, gettid, tgkill;
    // Calls the program never makes: running, opening, connecting, mapping,
    // signalling others, tracing, changing its own rights or filter, and the
    // other ways of reading, writing and waiting.
    std::vector<std::uint32_t> vietate;
};

extern const NumeriDelKernel numeriAmd64;
extern const NumeriDelKernel numeriI386;
