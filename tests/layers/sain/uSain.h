#pragma once
#include <QtCore/QString>
#include <QtGui/QColor>
#include "uSain.h"
