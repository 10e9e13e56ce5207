#pragma once
#include "pch_foundation.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QColor>
