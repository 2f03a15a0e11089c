#include "salon/IRigidBod.h"
