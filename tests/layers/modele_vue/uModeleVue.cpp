#include "uVue.h"
