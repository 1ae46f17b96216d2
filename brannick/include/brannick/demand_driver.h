// The driver of the demand-driven algorithms ("-demand", "-demand2"): refines
// the symbolic states, then writes every numbered state with its action
// values; the file appears only once the last state is written.
#ifndef BRANNICK_DEMAND_DRIVER_H
#define BRANNICK_DEMAND_DRIVER_H

class GActModel;
class NormNet;
class brannickArgs;

void Model2DemandAuto(brannickArgs* options, GActModel* model, NormNet* net);

#endif
