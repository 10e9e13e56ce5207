#pragma once
#include <QtWidgets/QWidget>
#include "uModele.h"
