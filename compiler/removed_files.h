#pragma once
// The descriptors of files the build has removed. Closing the last descriptor of a removed
// file frees its blocks, which takes the kernel a while for a large one (a third of a second
// for a copy of 1.5 GiB, longer on a busy machine). A stopped build is to end at once: after a
// stop such descriptors are kept, and a child process of the build closes them once it ends.

namespace removed_files {

// Closes the descriptor of a removed file now, or, once a stop was asked for, at the end.
void close(int fd);

// At the end of a stopped build: a child process closes the descriptors kept, while this one
// goes on to end. Its own copies are closed here at no cost (the child still holds the files).
void releaseInTheBackground();

} // namespace removed_files
