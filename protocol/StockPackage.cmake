# cmake -DIN=<schema.proto> -DOUT=<copy.proto> -P StockPackage.cmake
# Copies a schema file with its package moved under "Stock.": references such as Halberd.User.UserInfo
# then resolve to the stock copies, and the stock classes land in the C++ namespace Stock::Halberd.
file(READ ${IN} text)
string(REGEX REPLACE "\npackage " "\npackage Stock." text "${text}")
file(WRITE ${OUT} "${text}")
