#include "platform/runtime/integers.h"
