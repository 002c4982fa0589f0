-- Finance-side system values. Xb_xtdata_cw holds the named settings of
-- the books (cost method, end state, company data printed on documents);
-- SubNo is the fixed number of a row for the readers that address it by
-- number. T_GBL_SysDataCW holds the markers of the finance generation.
CREATE TABLE Xb_xtdata_cw (
    SubNo    INTEGER      NOT NULL DEFAULT 0,
    SubName  VARCHAR(60)  NOT NULL PRIMARY KEY,
    SubValue VARCHAR(255) NOT NULL DEFAULT ''
);
-- Looked up ignoring letter case, the spelling and value in the index
-- (as SysData_name).
CREATE INDEX Xb_xtdata_cw_name ON Xb_xtdata_cw (lower(SubName), SubName, SubValue);

CREATE TABLE T_GBL_SysDataCW (
    SubName  VARCHAR(60)  NOT NULL PRIMARY KEY,
    SubValue VARCHAR(255) NOT NULL DEFAULT ''
);
