#include "uModele.h"
#include <QWidget>
