#include "uModele.h"
#include <QtWidgets/QLabel>
