/*
 * Defines the static slot for the listener, empty until one is assigned.
 */
#include "ticker/ticker.h"

Ref<ITicker> ITicker::s_registered;
