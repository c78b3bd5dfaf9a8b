#pragma once
// Texts the documents carry about the program itself: its caption and web address.

#include "base/version.h"
