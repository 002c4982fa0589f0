-- The texts of the receivables by employee whose numbers were free.
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1223, '期初应收' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1223);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1226, '期末应收' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1226);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1532, '销售金额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1532);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1188, '往来单位' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1188);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1194, '职员往来单位应收应付' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1194);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1007, '电话' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1007);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2793, '应收余额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2793);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2794, '应付余额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2794);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2782, '应收应付差额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2782);
