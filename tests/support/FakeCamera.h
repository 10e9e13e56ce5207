#pragma once
// A camera with chosen devices and frame, recording what it was asked; installs itself for its
// lifetime.
#include "uCamera.h"

class FakeCamera final : public ICamera {
public:
    explicit FakeCamera(QStringList appareils = {}, QImage image = {}) : noms(std::move(appareils)), frame(std::move(image))
    {
        SetCamera(this);
    }
    ~FakeCamera() override { SetCamera(nullptr); }
    QStringList Appareils() override { return noms; }
    bool Demarre(const QString &nom) override
    {
        demarres << nom;
        enMarche = !refuse && noms.contains(nom);
        return enMarche;
    }
    void Arrete() override
    {
        ++arrets;
        enMarche = false;
    }
    QImage DerniereImage() override { return enMarche ? frame : QImage(); }

    QStringList noms;
    QImage frame;
    bool refuse = false; // every start fails
    bool enMarche = false;
    QStringList demarres;
    int arrets = 0;
};
