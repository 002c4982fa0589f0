-- The posted rows by family, as the source-line lists read them: buying
-- (6, 28, 34, 161), selling (11, 12, 13, 24, 26, 45) and the other bills;
-- cdacct the money and account rows (no goods).
CREATE VIEW sd_buy AS SELECT * FROM dly WHERE FamB = 'B';
CREATE VIEW sd_sale AS SELECT * FROM dly WHERE FamB = 'S';
CREATE VIEW sd_OTHER AS SELECT * FROM dly WHERE FamB = 'O';
CREATE VIEW cdacct AS SELECT * FROM dly WHERE scid = '';
