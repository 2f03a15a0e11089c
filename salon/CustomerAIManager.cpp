#include "salon/CustomerAIManager.h"
