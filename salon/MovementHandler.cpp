#include "salon/MovementHandler.h"
