#pragma once
// Point-type ids of older files that the definitions now carry under other ids.

// The analog point records of the tag database file, and a pasted copy of an analog point, pass
// their point-type id through this before it is looked up or kept; ids that the table does not
// name stay as they are.
void RemapLegacyAnalogPointTypeId(int* typeId);

// Maps 10..18 to 0x08000026..0x0800002E; every other id stays. No record applies it today; it is
// kept with the table above for the older files that may need it.
void RemapLegacyTypeIdLow(int* typeId);

// The number of old ids the analog table names (each once).
int CountLegacyAnalogPointTypeIds();
