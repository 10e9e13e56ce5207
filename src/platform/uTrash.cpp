#include "uTrash.h"

#include "uProcessState.h"

#include <QtCore/QFile>

namespace {
class RealTrash final : public ITrash {
public:
    bool moveToTrash(const QString &path) override { return QFile::moveToTrash(path); }
};

ITrash *g_service = nullptr;

void reset()
{
    g_service = nullptr;
}
const ProcessState::Registration registration(reset);
} // namespace

ITrash &Trash()
{
    static RealTrash real;
    return g_service ? *g_service : real;
}

void SetTrash(ITrash *service)
{
    g_service = service;
}
