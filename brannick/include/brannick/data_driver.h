// The driver of the data-driven algorithm ("-data"): builds the automaton
// state by state and writes every state through the sequencer and the oc
// writer; the file appears only once the last state is written.
#ifndef BRANNICK_DATA_DRIVER_H
#define BRANNICK_DATA_DRIVER_H

class GActModel;
class IntList;
class NormNet;
class brannickArgs;

void Model2DataAuto(brannickArgs* options, GActModel* model, NormNet* net);

// The condition numbers named by "-unctrl", in front-insertion order; ends
// the run through Error for a name that is no condition of the model.
IntList* resolve_unctrl_conditions(brannickArgs* options, GActModel* model);

// The "-o" name, else the node name followed by ".oc".
const char* output_file_name(brannickArgs* options, GActModel* model);

#endif
