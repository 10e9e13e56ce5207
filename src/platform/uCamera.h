#pragma once
// The capture devices of the machine (the webcam of the photo form): their names, starting one
// by name, stopping it, and its latest frame. The real one runs over Qt Multimedia; tests
// install a fake.
#include <QtCore/QStringList>
#include <QtGui/QImage>

class ICamera {
public:
    virtual ~ICamera() = default;
    // The names of the capture devices, in the system's order; empty when there is none.
    virtual QStringList Appareils() = 0;
    // Starts the capture on the device of that name; false (nothing running) when there is no
    // such device or it refuses to start.
    virtual bool Demarre(const QString &nom) = 0;
    virtual void Arrete() = 0;
    // The latest frame of the running capture; a null image before the first or when stopped.
    virtual QImage DerniereImage() = 0;
};

ICamera &Camera();
// Installs service (not owned; nullptr gives the real one back).
void SetCamera(ICamera *service);
