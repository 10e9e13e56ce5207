/*
 * Routes open requests to the installed service, or else to one lazily built object over
 * QDesktopServices; the reset registered with ProcessState drops the installed pointer.
 */
#include "uDesktop.h"

#include "uProcessState.h"

#include <QtGui/QDesktopServices>

namespace {
class RealDesktop final : public IDesktop {
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

IDesktop *g_service = nullptr;

void reset()
{
    g_service = nullptr;
}
const ProcessState::Registration registration(reset);
} // namespace

IDesktop &Desktop()
{
    static RealDesktop real;
    return g_service ? *g_service : real;
}

void SetDesktop(IDesktop *service)
{
    g_service = service;
}
