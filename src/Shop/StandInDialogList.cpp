/*
 * Logs the publisher of each message it receives, nothing more.
 */
#include "Shop/StandInDialogList.h"

#include "Core/Util/Log.h"

void StandInDialogList::AcceptMessage(const Message& message) { logMessage("DialogList: " + message.getPublisher()); }
