-- The piece-work templates ("计件工资模板"): a named list of lines
-- (employee, work order, quantity) a workshop repeats; entering from a
-- template makes one piece-work record (Z_Gz_pce) per line. InUse 0 marks
-- a head or a line disabled. Within a head an employee and a work order
-- make one line only. Qty is at scale 8 like the records' quantities.
CREATE TABLE Z_Gxlead (
    ID    {{ID}},
    aCode VARCHAR(50)  NOT NULL DEFAULT '',
    Name  VARCHAR(50)  NOT NULL,
    InUse INTEGER      NOT NULL DEFAULT 1,
    BZ    VARCHAR(100) NOT NULL DEFAULT ''
);

CREATE TABLE Z_Gxmx (
    Rec   {{ID}},
    ID    BIGINT      NOT NULL,
    zcID  VARCHAR(25) NOT NULL,
    OID   BIGINT      NOT NULL,
    Qty   BIGINT      NOT NULL DEFAULT 0,
    InUse INTEGER     NOT NULL DEFAULT 1
);

CREATE UNIQUE INDEX Z_Gxmx_line ON Z_Gxmx (ID, zcID, OID);
