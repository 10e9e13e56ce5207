#pragma once
// The image reader's allocation limit lowered for one test, so that a small picture stands for
// one above the real limit (128 MB: an 8000 x 6000 photo), and put back after.
#include <QtGui/QImageReader>

class LimiteImages {
public:
    explicit LimiteImages(int mo) : m_avant(QImageReader::allocationLimit()) { QImageReader::setAllocationLimit(mo); }
    ~LimiteImages() { QImageReader::setAllocationLimit(m_avant); }
    LimiteImages(const LimiteImages &) = delete;
    LimiteImages &operator=(const LimiteImages &) = delete;

private:
    int m_avant;
};
