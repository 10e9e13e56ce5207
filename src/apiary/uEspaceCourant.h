#pragma once
// The process-wide current apiary and hive (RucherCourant, RucheCourante; declared with the
// model in uApiBox.h). The workspace (src/espace) alone makes a box active; each box keeps its
// own current hive, which RucheCourante shows while that box is active.
#include "uApiBox.h"
