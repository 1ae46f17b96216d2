#ifndef TAVOREL_WRITE_BA_H
#define TAVOREL_WRITE_BA_H

class NetInterface;
class GulvetArgs;

// The whole ba text into the named file ("stdout" for the standard output);
// the mode comes from the option object.
void write_ba(NetInterface* net, char const* outname, GulvetArgs* args);

#endif
