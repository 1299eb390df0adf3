// The software extended type: every operation behind Extended, each from the
// file of its own.
#pragma once

#include "numeric/soft/add.h"
#include "numeric/soft/convert.h"
#include "numeric/soft/div.h"
#include "numeric/soft/mul.h"
#include "numeric/soft/round_pack.h"
