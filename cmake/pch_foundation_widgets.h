#pragma once
#include "pch_foundation.h"
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>
