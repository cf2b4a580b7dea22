#include "platform/runtime/errors.h"
