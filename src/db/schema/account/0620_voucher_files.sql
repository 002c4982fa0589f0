-- The account codes of the voucher text files: the system's account
-- (AcID1) and the code on the other side (AcID2: the file's code on
-- import, the code written instead of the system's on export), per
-- mapping kind (Type "1" the other vendor's V800 files, "2" the system's
-- own V350 files).
CREATE TABLE Pz_KmDz (
    ID    {{ID}},
    AcID1 VARCHAR(50) NOT NULL DEFAULT '',
    AcID2 VARCHAR(50) NOT NULL DEFAULT '',
    Type  VARCHAR(1)  NOT NULL DEFAULT ''
);

CREATE INDEX Pz_KmDz_type ON Pz_KmDz (Type);
