#include "app/common/RunOptions.h"
