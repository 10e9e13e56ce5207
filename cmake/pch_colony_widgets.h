#pragma once
#include "pch_foundation_widgets.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QTabWidget>
