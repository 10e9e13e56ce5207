#include "uCamera.h"

#include "uProcessState.h"

#include <QtCore/QMutex>
#include <QtMultimedia/QCamera>
#include <QtMultimedia/QCameraDevice>
#include <QtMultimedia/QMediaCaptureSession>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>

#include <memory>

namespace {
// One capture session at a time. Frames may reach the sink on a worker thread of the
// back end: the latest one is kept under a lock and converted only when asked for.
class RealCamera final : public ICamera {
public:
    QStringList Appareils() override
    {
        QStringList noms;
        for (const QCameraDevice &d : QMediaDevices::videoInputs())
            noms << d.description();
        return noms;
    }
    bool Demarre(const QString &nom) override
    {
        Arrete();
        for (const QCameraDevice &d : QMediaDevices::videoInputs()) {
            if (d.description() != nom)
                continue;
            m_camera = std::make_unique<QCamera>(d);
            m_session = std::make_unique<QMediaCaptureSession>();
            m_sink = std::make_unique<QVideoSink>();
            m_session->setCamera(m_camera.get());
            m_session->setVideoSink(m_sink.get());
            QObject::connect(m_sink.get(), &QVideoSink::videoFrameChanged, m_sink.get(),
                             [this](const QVideoFrame &f) {
                                 QMutexLocker l(&m_verrou);
                                 m_frame = f;
                             }, Qt::DirectConnection);
            m_camera->start();
            if (m_camera->error() == QCamera::NoError)
                return true;
            Arrete();
            return false;
        }
        return false;
    }
    void Arrete() override
    {
        if (m_camera)
            m_camera->stop();
        m_session.reset();
        m_sink.reset();
        m_camera.reset();
        QMutexLocker l(&m_verrou);
        m_frame = QVideoFrame();
    }
    QImage DerniereImage() override
    {
        QVideoFrame f;
        {
            QMutexLocker l(&m_verrou);
            f = m_frame;
        }
        return f.isValid() ? f.toImage() : QImage();
    }

private:
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_sink;
    QMutex m_verrou;
    QVideoFrame m_frame;
};

ICamera *g_service = nullptr;

void reset()
{
    g_service = nullptr;
}
const ProcessState::Registration registration(reset);
} // namespace

ICamera &Camera()
{
    // Made on first use so that a program that never takes a photo never loads the back end.
    static RealCamera real;
    return g_service ? *g_service : real;
}

void SetCamera(ICamera *service)
{
    g_service = service;
}
