#include "platform/locale/locale_settings.h"
