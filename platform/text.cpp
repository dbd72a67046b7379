#include "platform/text.h"
// (implementation follows)
