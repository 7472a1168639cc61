#include "framework/singleton_static.h"
