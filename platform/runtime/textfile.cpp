#include "platform/runtime/textfile.h"
