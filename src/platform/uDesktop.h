#pragma once
// The desktop's "open this" service: documents with their default application, web pages in the
// default browser, mailto links in the mail program. Tests install a recording fake.
#include <QtCore/QUrl>

class IDesktop {
public:
    virtual ~IDesktop() = default;
    // True when the desktop accepted the request.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The installed service (the real one unless a test installed another).
IDesktop &Desktop();
// Installs service (not owned; nullptr gives the real one back).
void SetDesktop(IDesktop *service);
