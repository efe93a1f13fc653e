/*
 * Members are initialised in declaration order, so each layer must be declared after those it
 * borrows.
 */
#include "link/MeterStack.h"

MeterStack::MeterStack(SerialComponent &port, OperatorDialogs &dialogs, MeterCopy &meter)
    : dialogs_(dialogs), link_(port, dialogs_), talk_(link_, dialogs_), memory_(talk_, dialogs_),
      sync_(meter, talk_, memory_, dialogs_)
{
}
