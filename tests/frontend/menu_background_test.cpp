#include "testbed/fixture.h"
