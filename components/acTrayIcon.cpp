#include "components/acTrayIcon.h"
