-- The demo dialogues' script: every phrase that ends is written to the log with its text id.
function DialogPhraseEnded(message)
    WriteLog("KillTrainWindow " .. message:getData())
end
