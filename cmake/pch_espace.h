#pragma once
#include "pch_apiary.h"
