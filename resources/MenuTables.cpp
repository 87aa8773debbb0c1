#include "resources/MenuTables.h"
