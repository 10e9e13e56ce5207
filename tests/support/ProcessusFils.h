#pragma once
// A step of a disk move run in a child process that may be killed on the way, as a power cut
// would stop the program.
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

enum class TFinFils { Normale, Tue, Autre };

// corps run in a child process, waited for: how the child ended.
inline TFinFils JoueDansUnFils(const std::function<void()> &corps)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return TFinFils::Autre;
    if (pid == 0) {
        corps();
        ::_exit(0);
    }
    int statut = 0;
    if (::waitpid(pid, &statut, 0) != pid)
        return TFinFils::Autre;
    if (WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL)
        return TFinFils::Tue;
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0 ? TFinFils::Normale : TFinFils::Autre;
}
