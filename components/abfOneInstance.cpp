#include "components/abfOneInstance.h"
