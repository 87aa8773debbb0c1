#include "app/about/AboutBox.h"
